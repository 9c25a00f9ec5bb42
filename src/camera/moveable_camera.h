#pragma once
// MoveableCamera: pans an orthographic 2D camera by dragging and zooms it by pinching or with
// the mouse wheel. A pan glides on after the finger is lifted and slows down by friction; a
// wheel zoom eases out the same way. The camera's centre (not its visible area) stays inside
// `bounds`; only x and y are ever clamped.
//
// Sits on the object that carries the Camera and the touch hub. It takes the hub's drags and
// pinches while enabled (subscribed in onEnable, unsubscribed in onDisable) and runs the glide
// and the wheel zoom in its own per-frame step.
//
// Units: positions and bounds in world units; the orthographic size is half the visible
// height in world units; drag deltas are screen pixels (y up); times are scaled game seconds.
//
// Frames of unusual length: with game time stopped (dt 0) a drag still moves the camera but
// leaves no glide, and a wheel step sets no zoom velocity (there is no rate to divide by). A
// frame so long that friction x dt exceeds 1 stops the motion rather than reversing it.
//
// Scene files: { "type": "MoveableCamera", "movementFriction": 3,
//                "bounds": [[0, 0, 0], [8, 12, 0]],      centre, then extents (half sizes)
//                "zoomEnabled": true, "minZoom": 0.5, "maxZoom": 10,
//                "zoomFriction": 15, "zoomSpeed": 0.01 }
#include <glm/vec3.hpp>

#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "src/framework/checked_component.h"
#include "src/input/touch_screen.h"

class MoveableCamera : public CheckedComponent {
    ENGINE_COMPONENT(MoveableCamera, CheckedComponent)
public:
    // --- Pan ---
    // Damping per second: every frame the pan velocity loses movementFriction x dt of itself.
    float movementFriction = 3;
    // The camera's x and y are limited to the box's minimum and maximum x and y.
    engine::Bounds bounds;
    // --- Zoom ---
    bool zoomEnabled = true;
    float minZoom = 0.5f;     // smallest orthographic size, world units
    float maxZoom = 10;       // largest orthographic size, world units
    float zoomFriction = 15;  // damping per second of the zoom velocity
    float zoomSpeed = 0.01f;  // scale of the wheel input

    // Drags, pinches and the wheel are obeyed. Switching it off also stops a glide and a
    // wheel zoom in progress at once.
    bool InputEnabled() const { return inputEnabled; }
    void SetInputEnabled(bool value);
    // Setting the box does not move the camera; the next clamp (next glide frame or drag
    // step) applies it.
    const engine::Bounds& GetBounds() const { return bounds; }
    void SetBounds(const engine::Bounds& box) { bounds = box; }

    // Moves the camera to the target's x and y (world units), keeping its own z, stops the
    // glide and clamps.
    void CenterOnTarget(const glm::vec3& target);

    // Pan velocity, world units per second; relative change of the size per frame.
    const glm::vec3& Velocity() const { return velocity; }
    float ZoomVelocity() const { return zoomVelocity; }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // Hub handlers: the drag step in pixels (the position is not used), and a pinch step.
    void OnDrag(glm::vec3 delta, glm::vec3 position);
    void OnZoom(float delta, float scale);

    void Move(float dt);
    void Zoom(float dt);
    void ClampPositionVelocity();
    // min and max orthographic size applied to `size`.
    float LimitSize(float size) const;
    float FrameSeconds() const;

    engine::Ref<engine::Camera> camera;    // linked: the camera on this object
    engine::Ref<TouchScreen> touchScreen;  // linked: the hub on this object
    glm::vec3 velocity{0, 0, 0};
    float zoomVelocity = 0;
    bool inputEnabled = true;
};

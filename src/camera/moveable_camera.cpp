#include "src/camera/moveable_camera.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace {

// The shortest text that reads back as the same float ("0.1", "-0.25", "1").
std::string FloatText(float x) {
    char buf[32];
    auto [end, ec] = engine::toChars(buf, buf + sizeof buf, x);
    if (ec != std::errc()) return std::to_string(x);
    return std::string(buf, end);
}

// What is left of a velocity after one frame of friction: 1 - friction x dt, but never below
// 0, so a long frame stops the motion instead of reversing it (and, repeated, blowing it up).
float DecayFactor(float friction, float dt) {
    const float f = 1.0f - friction * dt;
    return f > 0.0f ? f : 0.0f;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(MoveableCamera)
void MoveableCamera::describe(engine::ClassBuilder<MoveableCamera>& c) {
    c.requireComponents<TouchScreen, engine::Camera>();
    c.field("movementFriction", &MoveableCamera::movementFriction).attr(markers<CanBeZero>());
    // A box is written as its centre and its extents, two vectors.
    c.custom(
         "bounds", engine::ValueKind::Array,
         [](const MoveableCamera& m) {
             return engine::Value(engine::ValueArray{engine::Value(m.bounds.center()),
                                                     engine::Value(m.bounds.extents())});
         },
         [](MoveableCamera& m, const engine::Value& v) {
             const auto* items = v.as<engine::ValueArray>();
             if (!items || items->size() != 2) return false;
             const auto* centre = (*items)[0].as<glm::vec3>();
             const auto* extents = (*items)[1].as<glm::vec3>();
             if (!centre || !extents) return false;
             m.bounds.min = *centre - *extents;
             m.bounds.max = *centre + *extents;
             return true;
         })
        .desc()
        .elementKind = engine::ValueKind::Vec3;
    c.field("zoomEnabled", &MoveableCamera::zoomEnabled);
    c.field("minZoom", &MoveableCamera::minZoom);
    c.field("maxZoom", &MoveableCamera::maxZoom);
    c.field("zoomFriction", &MoveableCamera::zoomFriction);
    c.field("zoomSpeed", &MoveableCamera::zoomSpeed);
    c.field("camera", &MoveableCamera::camera).isPrivate().attr(markers<AutoLink>());
    c.field("touchScreen", &MoveableCamera::touchScreen).isPrivate().attr(markers<AutoLink>());
    c.field("velocity", &MoveableCamera::velocity).isPrivate();
    c.field("zoomVelocity", &MoveableCamera::zoomVelocity).isPrivate();
    c.field("inputEnabled", &MoveableCamera::inputEnabled).isPrivate();
}

void MoveableCamera::SetInputEnabled(bool value) {
    inputEnabled = value;
    if (!value) {
        velocity = glm::vec3(0);
        zoomVelocity = 0;
    }
}

void MoveableCamera::CenterOnTarget(const glm::vec3& target) {
    engine::Transform& t = transform();
    t.setPosition({target.x, target.y, t.position().z});
    velocity = glm::vec3(0);
    ClampPositionVelocity();
}

void MoveableCamera::onEnable() {
    if (touchScreen == nullptr) return;
    touchScreen->OnDragEvent.Add(this, &MoveableCamera::OnDrag);
    touchScreen->OnPinchEvent.Add(this, &MoveableCamera::OnZoom);
}

void MoveableCamera::onDisable() {
    // A hub destroyed before this component has no handlers left to remove.
    if (touchScreen == nullptr) return;
    touchScreen->OnDragEvent.Remove(this, &MoveableCamera::OnDrag);
    touchScreen->OnPinchEvent.Remove(this, &MoveableCamera::OnZoom);
}

void MoveableCamera::update() {
    const float dt = FrameSeconds();
    // While a drag is under way the drag handler alone moves the camera.
    if (touchScreen == nullptr || !touchScreen->IsDragging()) Move(dt);
    Zoom(dt);
}

float MoveableCamera::FrameSeconds() const {
    const engine::Engine* e = engine();
    return e ? e->time().deltaTime : 0.0f;
}

void MoveableCamera::Move(float dt) {
    velocity *= DecayFactor(movementFriction, dt);
    engine::Transform& t = transform();
    t.setPosition(t.position() + velocity * dt);
    ClampPositionVelocity();
}

void MoveableCamera::Zoom(float dt) {
    if (inputEnabled && zoomEnabled && camera != nullptr) {
        const engine::Engine* e = engine();
        const engine::Input* input = e ? e->subsystem<engine::Input>() : nullptr;
        const float wheel = input ? input->axis("Mouse ScrollWheel") : 0.0f;
        // With game time stopped (dt 0) a wheel step has no per-frame rate to become.
        if (wheel != 0.0f && dt > 0.0f) zoomVelocity = -(wheel * zoomSpeed) / dt;
        float size = camera->orthographicSize;
        size += size * zoomVelocity;  // a relative change per frame, no dt here
        camera->orthographicSize = LimitSize(size);
    }
    zoomVelocity *= DecayFactor(zoomFriction, dt);
}

void MoveableCamera::ClampPositionVelocity() {
    engine::Transform& t = transform();
    glm::vec3 p = t.position();
    if (p.x > bounds.max.x) {
        p.x = bounds.max.x;
        velocity.x = 0;
    } else if (p.x < bounds.min.x) {
        p.x = bounds.min.x;
        velocity.x = 0;
    }
    if (p.y > bounds.max.y) {
        p.y = bounds.max.y;
        velocity.y = 0;
    } else if (p.y < bounds.min.y) {
        p.y = bounds.min.y;
        velocity.y = 0;
    }
    t.setPosition(p);
}

float MoveableCamera::LimitSize(float size) const {
    if (size < minZoom) return minZoom;
    if (size > maxZoom) return maxZoom;
    return size;
}

void MoveableCamera::OnDrag(glm::vec3 delta, glm::vec3 /*position*/) {
    if (!inputEnabled || camera == nullptr) return;
    const int width = camera->pixelWidth();
    const int height = camera->pixelHeight();
    if (width <= 0 || height <= 0) return;
    // The pixel movement in world units, reversed so that the scene follows the finger.
    // The visible half height is the orthographic size (raised only by a Camera's fitWidth).
    const float s = camera->viewHalfHeight();
    const glm::vec3 move(2.0f * s * camera->aspect() * (-delta.x / static_cast<float>(width)),
                         2.0f * s * (-delta.y / static_cast<float>(height)), 0.0f);
    engine::Transform& t = transform();
    t.setPosition(t.position() + move);
    const float dt = FrameSeconds();
    // The glide after the finger lifts goes on at the last step's speed.
    velocity = dt > 0.0f ? move / dt : glm::vec3(0);
    ClampPositionVelocity();
}

void MoveableCamera::OnZoom(float delta, float scale) {
    if (!inputEnabled || !zoomEnabled) return;
    engine::log::info("Delta: " + FloatText(delta) + " Scale: " + FloatText(scale));
    if (camera == nullptr) return;
    const float size = camera->orthographicSize;
    camera->orthographicSize = LimitSize(size - size * delta);
}

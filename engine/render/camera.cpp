/*
 * Computes an orthographic view from the object's position and rotation and converts points
 * between screen pixels and world space. pixelSize() feeds aspect(), which feeds viewHalfHeight(),
 * and the conversions build on these. Nothing derived is cached, so a changed output size or
 * transform shows in the next call. main() finds the camera to use by walking the active objects.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/active_objects.h"
#include "engine/render/render_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Camera)

void Camera::describe(ClassBuilder<Camera>& c) {
    c.builtIn();
    c.field("orthographicSize", &Camera::orthographicSize);
    c.field("backgroundColor", &Camera::backgroundColor);
    c.field("fitWidth", &Camera::fitWidth);
    c.field("lensShift", &Camera::lensShift);
}

glm::ivec2 Camera::pixelSize() const {
    if (Engine* e = engine())
        if (const RenderSystem* rs = e->subsystem<RenderSystem>()) return rs->outputSize();
    return fallbackPixelSize_;
}

float Camera::aspect() const {
    const glm::ivec2 s = pixelSize();
    // An output without area counts as square, which keeps viewHalfHeight() from dividing by zero.
    return s.x > 0 && s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

float Camera::viewHalfHeight() const {
    float half = orthographicSize;
    // With fitWidth 2.2 and an aspect of 0.4 the half height must be 2.75, since 2 x 2.75 x 0.4 =
    // 2.2; an orthographicSize of 2.4 is raised to that.
    if (fitWidth > 0) half = std::max(half, fitWidth * 0.5f / aspect());
    return half;
}

float Camera::worldUnitsPerPixel() const {
    const glm::ivec2 s = pixelSize();
    return s.y > 0 ? viewHalfHeight() * 2.0f / static_cast<float>(s.y) : 0.0f;
}

glm::mat4 Camera::cameraToWorld() const {
    // Built from position and rotation alone, so a scaled parent cannot stretch the view.
    return glm::translate(glm::mat4(1.0f), transform().position()) *
           glm::mat4_cast(transform().rotation());
}

glm::mat4 Camera::viewMatrix() const {
    return glm::inverse(cameraToWorld());
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::ivec2 px = pixelSize();
    const float w = px.x > 0 ? static_cast<float>(px.x) : 1.0f;
    const float h = px.y > 0 ? static_cast<float>(px.y) : 1.0f;
    const float halfH = viewHalfHeight();
    const float halfW = halfH * aspect();
    // Maps pixels to -1..1 across the view, then to world units. On a 540 pixel wide output
    // without shift, x = 405 gives 0.75, then 0.5, so half of halfW right of the centre. The shift
    // is taken off first because worldToScreenPoint() adds it last; the two must stay inverses of
    // each other.
    const glm::vec4 view(((screen.x / w - lensShift.x) * 2.0f - 1.0f) * halfW,
                         ((screen.y / h - lensShift.y) * 2.0f - 1.0f) * halfH, screen.z, 1.0f);
    return glm::vec3(cameraToWorld() * view);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::ivec2 px = pixelSize();
    const float halfH = viewHalfHeight();
    const float halfW = halfH * aspect();
    const glm::vec3 v = glm::vec3(viewMatrix() * glm::vec4(world, 1.0f));
    const float sx =
        halfW != 0 ? ((v.x / halfW + 1.0f) * 0.5f + lensShift.x) * static_cast<float>(px.x) : 0.0f;
    const float sy =
        halfH != 0 ? ((v.y / halfH + 1.0f) * 0.5f + lensShift.y) * static_cast<float>(px.y) : 0.0f;
    return {sx, sy, v.z};
}

Camera* Camera::main(Engine& engine) {
    Camera* found = nullptr;
    forEachActiveObject(engine, [&](Object& o) {
        // Returning from the callback does not end the walk, so later objects are passed over here
        // to keep the first match.
        if (found) return;
        for (const auto& c : o.components())
            if (auto* cam = Object::as<Camera>(*c); cam && cam->enabled()) {
                found = cam;
                return;
            }
    });
    return found;
}

}  // namespace engine

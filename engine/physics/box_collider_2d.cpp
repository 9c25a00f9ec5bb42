#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Projected area below this fraction of the box's own area: the box is seen edge-on.
constexpr double kEdgeOn = 1e-6;
}  // namespace

ENGINE_DEFINE_COMPONENT(BoxCollider2D)

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
    c.builtIn();
    c.field("size", &BoxCollider2D::size);
    c.field("offset", &BoxCollider2D::offset);
    // The component's own enabled flag, so that scene files can switch a collider off.
    c.custom(
        "enabled", ValueKind::Bool, [](const BoxCollider2D& b) { return Value(b.enabled()); },
        [](BoxCollider2D& b, const Value& v) {
            bool on = true;
            if (!ValueTraits<bool>::from(v, on)) return false;
            b.setEnabled(on);
            return true;
        });
}

std::optional<float> BoxCollider2D::depthAt(glm::vec2 worldPoint) const {
    const glm::mat4 m = transform().worldMatrix();
    // World centre and half-axis vectors of the box. Double precision keeps the inside
    // test exact on the edges of axis-aligned boxes with ordinary coordinates.
    const glm::dvec4 c = glm::dvec4(m * glm::vec4(offset.x, offset.y, 0, 1));
    const glm::dvec4 a = glm::dvec4(m[0]) * (std::abs(static_cast<double>(size.x)) * 0.5);
    const glm::dvec4 b = glm::dvec4(m[1]) * (std::abs(static_cast<double>(size.y)) * 0.5);

    // Point = c + u*a + v*b on the XY plane; inside when |u| <= 1 and |v| <= 1. Written
    // with cross products (Cramer's rule) and compared before dividing, so that a point
    // exactly on an edge counts as inside. det is a quarter of the projected area; a box
    // seen edge-on projects to (nearly) nothing next to its own area, and the rounding of a
    // 90-degree turn must not leave a sliver that is hit along its centre line.
    const double det = a.x * b.y - a.y * b.x;
    const double area = glm::length(glm::cross(glm::dvec3(a), glm::dvec3(b)));
    if (!std::isfinite(det) || !(std::abs(det) > kEdgeOn * area)) return std::nullopt;
    const double dx = static_cast<double>(worldPoint.x) - c.x;
    const double dy = static_cast<double>(worldPoint.y) - c.y;
    const double cu = dx * b.y - dy * b.x;  // u * det
    const double cv = a.x * dy - a.y * dx;  // v * det
    if (!(std::abs(cu) <= std::abs(det)) || !(std::abs(cv) <= std::abs(det))) return std::nullopt;
    const double depth = c.z + (cu / det) * a.z + (cv / det) * b.z;
    if (!std::isfinite(depth)) return std::nullopt;
    return static_cast<float>(depth);
}

Bounds BoxCollider2D::worldBounds() const {
    const glm::mat4 m = transform().worldMatrix();
    const glm::vec2 h = glm::abs(size) * 0.5f;
    Bounds box = Bounds::at(glm::vec3(m * glm::vec4(offset.x - h.x, offset.y - h.y, 0, 1)));
    box.encapsulate(glm::vec3(m * glm::vec4(offset.x + h.x, offset.y - h.y, 0, 1)));
    box.encapsulate(glm::vec3(m * glm::vec4(offset.x + h.x, offset.y + h.y, 0, 1)));
    box.encapsulate(glm::vec3(m * glm::vec4(offset.x - h.x, offset.y + h.y, 0, 1)));
    return box;
}

}  // namespace engine

#pragma once
// BoxCollider2D: a rectangle in the object's local XY plane that 2D point queries hit.
//
// The box follows the object's full world transform (parents, rotation about any axis,
// non-uniform scale): its four corners are carried through the world matrix and the
// result is projected along z onto the world XY plane, where it is a parallelogram. A
// point is inside when it lies in that parallelogram, edges and corners included. A box
// seen edge-on (turned 90 degrees about x or y) or of zero size covers no area and is hit
// by nothing.
//
// Only colliders that are enabled, on objects active in the hierarchy of a live scene,
// take part in queries (see physics_2d.h).
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/bounds.h"

namespace engine {

class BoxCollider2D : public Component {
    ENGINE_COMPONENT(BoxCollider2D, Component)

public:
    // Width and height in world units before the object's scale. A negative entry counts
    // as its absolute value.
    glm::vec2 size{1, 1};
    // Centre of the box in the object's local space, world units before the scale.
    glm::vec2 offset{0, 0};

    // The world z of the box's plane at `worldPoint` (x, y in world units) when the point
    // lies inside the projected box; nothing otherwise (also for a point that is not a
    // number). Ignores the enabled and active flags.
    std::optional<float> depthAt(glm::vec2 worldPoint) const;
    bool overlapPoint(glm::vec2 worldPoint) const { return depthAt(worldPoint).has_value(); }

    // The axis-aligned world box around the four transformed corners (z included).
    Bounds worldBounds() const;
};

}  // namespace engine

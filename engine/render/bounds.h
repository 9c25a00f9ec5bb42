#pragma once
// Bounds: an axis-aligned box in world units, kept as its minimum and maximum corners.
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{0, 0, 0};
    glm::vec3 max{0, 0, 0};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }  // half the size

    // A box of no size at `p`.
    static Bounds at(const glm::vec3& p) { return {p, p}; }
    void encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

}  // namespace engine

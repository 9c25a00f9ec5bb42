#pragma once
// UIRect: an axis-aligned rectangle of the UI, y up. In canvas units while laying out, in
// screen pixels (origin bottom-left) once multiplied by the canvas scale.
#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct UIRect {
    glm::vec2 min{0, 0};
    glm::vec2 size{0, 0};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Half-open: a point on the left or bottom edge is inside, one on the right or top is not,
    // so two rects that share an edge never both contain a point of it.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    UIRect scaled(glm::vec2 factor) const { return {min * factor, size * factor}; }
    // The common part of both rects; a zero size on both axes (at the nearest point of
    // `other`) when they do not overlap.
    UIRect intersect(const UIRect& other) const {
        const glm::vec2 lo = glm::max(min, other.min);
        const glm::vec2 hi = glm::min(max(), other.max());
        const glm::vec2 size = hi - lo;
        if (!(size.x > 0) || !(size.y > 0)) return {glm::min(lo, other.max()), {0, 0}};
        return {lo, size};
    }
    bool empty() const { return !(size.x > 0) || !(size.y > 0); }
    friend bool operator==(const UIRect&, const UIRect&) = default;
};

}  // namespace engine

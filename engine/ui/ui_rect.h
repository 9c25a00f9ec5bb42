#pragma once
// UIRect: an axis-aligned rectangle of the UI, y up. In canvas units while laying out, in
// screen pixels (origin bottom-left) once multiplied by the canvas scale.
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
    friend bool operator==(const UIRect&, const UIRect&) = default;
};

}  // namespace engine

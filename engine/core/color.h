#pragma once
// RGBA colour with channels in 0..1, as scene files write it ([r, g, b, a]).
#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 vec() const { return {r, g, b, a}; }
    static Color fromVec(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine

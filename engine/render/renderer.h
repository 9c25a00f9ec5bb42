#pragma once
// Renderer: the base of every component that draws into the world (sprite renderers, quad
// renderers, particle systems). The render system asks every enabled renderer on an active
// object for its quads each frame, sorts them by sortingOrder, then farther first, and draws.
#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"

namespace engine {

// One quad in world space. Corners go bottom-left, bottom-right, top-right, top-left of the
// picture as it lies in its object's local space.
struct WorldQuad {
    std::array<glm::vec3, 4> corners{};  // world units
    std::array<glm::vec2, 4> uv{};       // 0..1 across the texture, v down
    Color color = Color::white();
    Texture* texture = nullptr;  // nullptr = flat colour
};

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)

public:
    // Higher orders draw later (on top); equal orders draw farther first.
    int sortingOrder = 0;

    // This renderer's own material.
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // The axis-aligned box (world units) of everything it draws; a box of no size at the
    // object's position when it draws nothing.
    virtual Bounds worldBounds() const = 0;
    // Appends the quads it draws now. Called by the render system once a frame for enabled
    // renderers on active objects.
    virtual void appendQuads(std::vector<WorldQuad>& out) const = 0;

protected:
    // The box around one quad's corners.
    static Bounds boundsOf(const WorldQuad& quad);
    // Corners of the local rectangle [lo, hi] (z = 0) through `world`, in WorldQuad order.
    static void placeRect(const glm::mat4& world, glm::vec2 lo, glm::vec2 hi, WorldQuad& quad);

private:
    Material material_;
};

}  // namespace engine

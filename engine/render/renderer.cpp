/*
 * Describes the fields that renderers share for reflection, and supplies the corner and bounds
 * helpers that derived renderers build on.
 */
#include "engine/render/renderer.h"

#include <glm/vec4.hpp>

namespace engine {

ENGINE_DEFINE_COMPONENT(Renderer)

void Renderer::describe(ClassBuilder<Renderer>& c) {
    c.builtIn();
    c.field("sortingOrder", &Renderer::sortingOrder);
    // The colour and texture sit inside the private material_, so they are described through
    // getter and setter lambdas rather than a member pointer.
    c.custom(
        "materialColor", ValueKind::Color,
        [](const Renderer& r) { return Value(r.material_.color); },
        [](Renderer& r, const Value& v) { return ValueTraits<Color>::from(v, r.material_.color); });
    c.custom(
         "mainTexture", ValueKind::AssetRef,
         [](const Renderer& r) { return Value(std::shared_ptr<Asset>(r.material_.mainTexture)); },
         [](Renderer& r, const Value& v) {
             return ValueTraits<std::shared_ptr<Texture>>::from(v, r.material_.mainTexture);
         })
        .desc()
        .assetType = &typeid(Texture);
}

Bounds Renderer::boundsOf(const WorldQuad& quad) {
    // Starting from a corner keeps the world origin out of the box.
    Bounds b = Bounds::at(quad.corners[0]);
    for (int i = 1; i < 4; ++i) b.encapsulate(quad.corners[i]);
    return b;
}

void Renderer::placeRect(const glm::mat4& world, glm::vec2 lo, glm::vec2 hi, WorldQuad& quad) {
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // The w of 1 makes the matrix's translation apply to the corners.
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = glm::vec3(world * glm::vec4(local[i].x, local[i].y, 0.0f, 1.0f));
}

}  // namespace engine

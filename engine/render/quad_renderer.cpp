/*
 * Builds one world-space quad from a unit rectangle; worldBounds and appendQuads both go through
 * worldQuad, so the box matches what is drawn.
 */
#include "engine/render/quad_renderer.h"

#include "engine/core/object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(QuadRenderer)

void QuadRenderer::describe(ClassBuilder<QuadRenderer>&) {}

void QuadRenderer::worldQuad(WorldQuad& out) const {
    placeRect(transform().worldMatrix(), {-0.5f, -0.5f}, {0.5f, 0.5f}, out);
    // With v running down, the two bottom corners take v = 1.
    out.uv = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
    out.color = material().color;
    out.texture = material().mainTexture.get();
}

Bounds QuadRenderer::worldBounds() const {
    WorldQuad q;
    worldQuad(q);
    return boundsOf(q);
}

void QuadRenderer::appendQuads(std::vector<WorldQuad>& out) const {
    WorldQuad q;
    worldQuad(q);
    out.push_back(q);
}

}  // namespace engine

/*
 * Builds a sprite's quad in world space from its rectangle, pivot and the object's matrix. Bounds
 * and drawing both go through worldQuad, so they agree on the corners.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SpriteRenderer)

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    c.field("sprite", &SpriteRenderer::sprite);
    c.field("color", &SpriteRenderer::color);
}

bool SpriteRenderer::worldQuad(WorldQuad& out) const {
    // On false, out is left untouched, so callers must check the result before reading it.
    if (!sprite) return false;
    placeRect(transform().worldMatrix(), sprite->localMin(), sprite->localMax(), out);
    const Texture* tex = sprite->texture().get();
    const SpriteRect& r = sprite->rect();
    if (tex && tex->width() > 0 && tex->height() > 0) {
        // The rectangle counts rows from the bottom; uv rows go down.
        const float w = static_cast<float>(tex->width());
        const float h = static_cast<float>(tex->height());
        const float u0 = r.x / w, u1 = (r.x + r.width) / w;
        // In a texture 100 high, a rectangle with y 0 and height 25 gives vBottom 1 and vTop 0.75.
        const float vBottom = 1.0f - r.y / h, vTop = 1.0f - (r.y + r.height) / h;
        out.uv = {glm::vec2(u0, vBottom), glm::vec2(u1, vBottom), glm::vec2(u1, vTop),
                  glm::vec2(u0, vTop)};
    } else {
        // Without a usable size, dividing by it is avoided and the uvs span the whole picture.
        out.uv = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
    }
    out.color = multiply(color, material().color);
    out.texture = sprite->texture().get();
    return true;
}

Bounds SpriteRenderer::worldBounds() const {
    WorldQuad q;
    if (!worldQuad(q)) return Bounds::at(transform().position());
    return boundsOf(q);
}

void SpriteRenderer::appendQuads(std::vector<WorldQuad>& out) const {
    WorldQuad q;
    if (worldQuad(q)) out.push_back(q);
}

}  // namespace engine

#pragma once
// SpriteRenderer: draws a sprite's quad through its object's full world matrix (rotations
// about any axis, parents, non-uniform scale), tinted by color x material colour.
//
// Scene files: { "type": "SpriteRenderer", "sprite": { "asset": "Pictures/1" },
//                "color": [1, 1, 1, 1], "sortingOrder": 0 }
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer, Renderer)

public:
    std::shared_ptr<Sprite> sprite;  // nothing is drawn without one
    Color color = Color::white();    // tint

    // The sprite's quad in world space; false when there is no sprite.
    bool worldQuad(WorldQuad& out) const;

    Bounds worldBounds() const override;
    void appendQuads(std::vector<WorldQuad>& out) const override;
};

}  // namespace engine

#pragma once
// QuadRenderer: draws its material's main texture on a 1 x 1 unit quad centred on its
// object (through the full world matrix), tinted by the material colour; a flat quad of the
// material colour when there is no main texture. Effects that swap a material's main
// texture (frame animations) and flat shades use it.
//
// Scene files: { "type": "QuadRenderer", "mainTexture": { "asset": "Effects/Star1" },
//                "materialColor": [1, 1, 1, 1], "sortingOrder": 0 }
#include "engine/render/renderer.h"

namespace engine {

class QuadRenderer : public Renderer {
    ENGINE_COMPONENT(QuadRenderer, Renderer)

public:
    void worldQuad(WorldQuad& out) const;

    Bounds worldBounds() const override;
    void appendQuads(std::vector<WorldQuad>& out) const override;
};

}  // namespace engine

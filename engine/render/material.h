#pragma once
// Material: how a renderer colours what it draws. Every renderer has its own instance, so
// changing one renderer's material changes only that renderer (a fade writes the alpha of
// its shade's material; a frame animation swaps a quad's main texture).
#include <memory>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
    Color color = Color::white();          // multiplies everything the renderer draws
    std::shared_ptr<Texture> mainTexture;  // the picture of renderers that draw the material's own
};

// Channel-wise product (tint of a tint).
inline Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine

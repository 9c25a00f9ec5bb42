#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn at pixelsPerUnit texture pixels per
// world unit. The rectangle is in texture pixels with the origin at the bottom-left (as
// picture-cutting code counts rows from the bottom); the pivot is a fraction of the
// rectangle (0.5, 0.5 = centre) and is where the object's position sits.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/asset.h"
#include "engine/render/texture.h"

namespace engine {

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;  // texture pixels, origin bottom-left
};

class Sprite : public Asset {
public:
    Sprite(std::shared_ptr<Texture> texture, SpriteRect rect, glm::vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f)
        : texture_(std::move(texture)),
          rect_(rect),
          pivot_(pivot),
          pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

    // A sprite covering a whole texture.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture,
                                         glm::vec2 pivot = {0.5f, 0.5f}, float ppu = 100.0f) {
        const SpriteRect r{0, 0, static_cast<float>(texture ? texture->width() : 0),
                           static_cast<float>(texture ? texture->height() : 0)};
        return std::make_shared<Sprite>(std::move(texture), r, pivot, ppu);
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const SpriteRect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Size in world units at scale 1.
    glm::vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Local-space corners of the quad (before the object's transform), world units.
    glm::vec2 localMin() const { return -pivot_ * size(); }
    glm::vec2 localMax() const { return (glm::vec2(1.0f) - pivot_) * size(); }

private:
    std::shared_ptr<Texture> texture_;
    SpriteRect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace engine

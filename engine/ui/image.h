#pragma once
// Image: a sprite stretched over the rect, tinted by color; a flat rectangle of color when
// no sprite is set. With preserveAspect the sprite keeps its proportions: it fills the rect
// along one axis and is placed along the other by the rect's pivot (centred for 0.5).
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;

    // The part of `rect` the picture covers (all of it without preserveAspect or sprite).
    UIRect drawnRect(const UIRect& rect) const;

    void draw(const UIDrawContext& context, const UIRect& rect) override;
    void hashLook(std::uint64_t& hash, const UIRect& rect) const override;
};

}  // namespace engine
